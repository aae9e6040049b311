#pragma once

#include <QObject>
#include <array>

class TZtConnection;
class TZtTable;
class TZtQuery;

// The single database connection, the user and system tables, the two dictionary tables every
// window reads its labels from, and the session operations.
class TFrmMainDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TFrmMainDataModule(QObject *parent = nullptr);
    ~TFrmMainDataModule() override;

    TZtConnection *ADOConnMain;
    TZtTable *TblUsers;
    TZtTable *TblSystem;
    TZtTable *TblUpdUserPrefs;
    TZtTable *TblDataIndicator;
    TZtTable *TblDataGroup;
    TZtQuery *QryUpdSystemLastUser;
    TZtQuery *QryUpdSurveyIFP;

    // Connects, makes sure System row 1 and Users row 1 exist, loads the user and the date
    // order, reopens the dictionary tables. Database failures raise EZtDataError.
    bool SessionOpen();
    // Logout: last-user data and the window settings, in one transaction. Failures are shown.
    void SessionStoreOnExit();
    // Writes a survey's SFI result (class, leaf, score, probabilities of classes 1..5).
    bool UpdateSurveyResult(int surveyId, int sfiClass, int leaf, double score,
                            const std::array<double, 5> &probabilities);

private:
    void ensureSystemRow();
    void ensureUserRow();
    void loadUser();
};

// The data module in use, or null before it exists.
TFrmMainDataModule *ZtMainDataModule();
