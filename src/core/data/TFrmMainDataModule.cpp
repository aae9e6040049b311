/*
 * Holds the main connection with the tables and queries used to start and end a session, and
 * publishes the live instance through ZtMainDataModule. SessionOpen connects, upgrades the schema,
 * makes sure record 1 exists in System and in Users, and copies Users record 1 into the
 * current-user record. It also loads the indicator and group tables. SessionStoreOnExit writes the
 * last user and the form settings back in one transaction, and UpdateSurveyResult stores a
 * classification result on a survey row. Every data call here uses rmDialogRaise.
 */
#include "core/data/TFrmMainDataModule.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtPassword.h"
#include "core/app/ZtSession.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/data/ZtSchemaUpgrade.h"

#include <QDateTime>

namespace {
// The constructor sets this and the destructor clears it only if it still points at that instance.
// A module destroyed after a newer one was built therefore leaves the newer one registered.
TFrmMainDataModule *g_current = nullptr;

// The initials of the automatic user, written on the rows this module creates itself.
const QString kAutoUser = QStringLiteral("SFI");

// On a new row, the create and change stamps carry the same user and time.
void stampNew(TZtTable &t, const QDateTime &now)
{
    t.setValue(QStringLiteral("CreateID"), kAutoUser);
    t.setValue(QStringLiteral("CreateDate"), now);
    t.setValue(QStringLiteral("ChangeID"), kAutoUser);
    t.setValue(QStringLiteral("ChangeDate"), now);
}
} // namespace

TFrmMainDataModule *ZtMainDataModule()
{
    return g_current;
}

TFrmMainDataModule::TFrmMainDataModule(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FrmMainDataModule"));
    // All tables and queries share this connection and are children of the module, so Qt deletes
    // them with it.
    ADOConnMain = new TZtConnection(QStringLiteral("ADOConnMain"), this);
    TblUsers = new TZtTable(ADOConnMain, QStringLiteral("TblUsers"), this, QStringLiteral("Users"));
    TblSystem = new TZtTable(ADOConnMain, QStringLiteral("TblSystem"), this, QStringLiteral("System"));
    // Only four columns are listed for this table, which is used solely to write AllFormSettings
    // on exit.
    TblUpdUserPrefs = new TZtTable(ADOConnMain, QStringLiteral("TblUpdUserPrefs"), this,
                                   QStringLiteral("Users"), QStringLiteral("PrimaryKey"),
                                   {QStringLiteral("RecordID"), QStringLiteral("AllFormSettings"),
                                    QStringLiteral("ChangeID"), QStringLiteral("ChangeDate")});
    TblDataIndicator =
        new TZtTable(ADOConnMain, QStringLiteral("TblDataIndicator"), this, QStringLiteral("DataIndicator"),
                     QStringLiteral("DataField"),
                     {QStringLiteral("DataTable"), QStringLiteral("DataGroup"), QStringLiteral("DataField"),
                      QStringLiteral("LabelENG"), QStringLiteral("GridENG"), QStringLiteral("HintENG"),
                      QStringLiteral("HelpENG"), QStringLiteral("UnitENG"), QStringLiteral("LabelITA"),
                      QStringLiteral("GridITA"), QStringLiteral("HintITA"), QStringLiteral("HelpITA"),
                      QStringLiteral("UnitITA")});
    TblDataGroup = new TZtTable(ADOConnMain, QStringLiteral("TblDataGroup"), this,
                                QStringLiteral("DataIndicatorGroup"), QStringLiteral("DataGroup"),
                                {QStringLiteral("DataTable"), QStringLiteral("DataGroup"),
                                 QStringLiteral("LabelENG"), QStringLiteral("LabelITA")});
    // The statement has no WHERE clause, so every System row gets these values.
    QryUpdSystemLastUser = new TZtQuery(
        ADOConnMain, QStringLiteral("QryUpdSystemLastUser"), this,
        QStringLiteral(
            "UPDATE SYSTEM SET LastUserID = :ALastUserId, LastInterfaceStyle = :ALastInterfaceStyle, "
            "LastUseShadowsInd = :ALastUseShadowsInd"));
    QryUpdSurveyIFP = new TZtQuery(
        ADOConnMain, QStringLiteral("QryUpdSurveyIFP"), this,
        QStringLiteral("UPDATE SURVEY SET IFP = :AIFP, IFP_leaf = :AIFP_Leaf, IFP_score = :AIFP_score, "
                       "IFP_Pc1 = :AIFP_Pc1, IFP_Pc2 = :AIFP_Pc2, IFP_Pc3 = :AIFP_Pc3, IFP_Pc4 = :AIFP_Pc4, "
                       "IFP_Pc5 = :AIFP_Pc5 WHERE SurveyID = :ASurveyID"));
    // The module registers itself only after all its members exist.
    g_current = this;
}

TFrmMainDataModule::~TFrmMainDataModule()
{
    ZtDataClose(*QryUpdSystemLastUser);
    if (g_current == this)
        g_current = nullptr;
}

bool TFrmMainDataModule::SessionOpen()
{
    // The order matters. The schema is upgraded before any table is read, and ensureUserRow opens
    // TblUsers, which loadUser then reads without opening it.
    ZtDataQuery(dmConnectNew, QString(), *ADOConnMain, rmDialogRaise);
    ZtUpgradeSchema(*ADOConnMain);
    ensureSystemRow();
    ensureUserRow();
    loadUser();
    // Each table is closed first so that a repeated session open rereads it.
    ZtDataClose(*TblDataIndicator);
    ZtDataTable(dmOpen, dtDataIndicator, *TblDataIndicator, rmDialogRaise);
    ZtDataClose(*TblDataGroup);
    ZtDataTable(dmOpen, dtDataGroup, *TblDataGroup, rmDialogRaise);
    // Reaching the end always gives true.
    return true;
}

void TFrmMainDataModule::ensureSystemRow()
{
    ZtDataClose(*TblSystem);
    ZtDataTable(dmOpen, dtSystemProperties, *TblSystem, rmDialogRaise);
    // isEmpty is tested first so that seek only runs on a table with rows. Record 1 is located by
    // its key.
    if (TblSystem->isEmpty() || !TblSystem->seek({1})) {
        const QDateTime now = QDateTime::currentDateTime();
        // A missing record 1 is created with month-first date order and the automatic user as last
        // user.
        ZtDataTable(dmAppend, dtSystemProperties, *TblSystem, rmDialogRaise);
        TblSystem->setValue(QStringLiteral("RecordID"), 1);
        TblSystem->setValue(QStringLiteral("DateOrder"), QStringLiteral("M"));
        TblSystem->setValue(QStringLiteral("LastUserID"), kAutoUser);
        TblSystem->setValue(QStringLiteral("LastInterfaceStyle"), QStringLiteral("2"));
        TblSystem->setValue(QStringLiteral("LastUseShadowsInd"), QStringLiteral("N"));
        stampNew(*TblSystem, now);
        ZtDataTable(dmPost, dtSystemProperties, *TblSystem, rmDialogRaise);
    }
    // Moves back to record 1 after a possible append, so the date order is read from that row.
    TblSystem->seek({1});
    ZtSetDateOrder(ZtFieldToStr(TblSystem->value(QStringLiteral("DateOrder"))));
}

void TFrmMainDataModule::ensureUserRow()
{
    ZtDataClose(*TblUsers);
    ZtDataTable(dmOpen, dtUsers, *TblUsers, rmDialogRaise);
    // An existing record 1 is kept unchanged, so its password and preferences are not reset.
    if (!TblUsers->isEmpty() && TblUsers->seek({1}))
        return;
    const TRecUserDefaults &d = ZtUserDefaults();
    const QDateTime now = QDateTime::currentDateTime();
    ZtDataTable(dmAppend, dtUsers, *TblUsers, rmDialogRaise);
    TblUsers->setValue(QStringLiteral("RecordID"), 1);
    TblUsers->setValue(QStringLiteral("UserID"), kAutoUser);
    // Stored as a hash; the default password itself is not written.
    TblUsers->setValue(QStringLiteral("Password"), ZtHashPassword(ZtDefaultUserPassword()));
    TblUsers->setValue(QStringLiteral("UserInitials"), kAutoUser);
    TblUsers->setValue(QStringLiteral("UserName"), kAutoUser + QStringLiteral(" User"));
    TblUsers->setValue(QStringLiteral("SysLanguage"), d.Language);
    TblUsers->setValue(QStringLiteral("SysInterfaceStyle"), d.InterfaceStyle);
    TblUsers->setValue(QStringLiteral("SysMenuStyle"), d.MenuStyle);
    TblUsers->setValue(QStringLiteral("SysUseShadowsInd"), d.UseShadowsInd);
    TblUsers->setValue(QStringLiteral("SysHighlightTabsInd"), d.HighlightTabsInd);
    TblUsers->setValue(QStringLiteral("SysSplitterStyle"), d.SplitterStyle);
    TblUsers->setValue(QStringLiteral("SysValWarnMode"), d.ValWarnMode);
    // The colours are stored as numbers in text.
    TblUsers->setValue(QStringLiteral("SysHeaderColor"), QString::number(d.HeaderColor));
    TblUsers->setValue(QStringLiteral("SysHeaderFontColor"), QString::number(d.HeaderFontColor));
    TblUsers->setValue(QStringLiteral("AllFormSettings"), QString());
    TblUsers->setValue(QStringLiteral("AllCommentsFontSize"), d.CommentsFontSize);
    stampNew(*TblUsers, now);
    ZtDataTable(dmPost, dtUsers, *TblUsers, rmDialogRaise);
}

void TFrmMainDataModule::loadUser()
{
    TZtTable &t = *TblUsers;
    // Reads Users record 1, which ensureUserRow has opened and made sure exists.
    t.seek({1});
    auto text = [&t](const char *field) { return ZtFieldToStr(t.value(QString::fromLatin1(field))); };
    TRecCurrentUser &u = ZtCurrentUser();
    u.UserID = text("UserID");
    u.RecordID = ZtFieldToInt(t.value(QStringLiteral("RecordID")));
    u.UserInitials = text("UserInitials");
    u.UserName = text("UserName");
    u.Language = text("SysLanguage");
    u.InterfaceStyle = text("SysInterfaceStyle");
    u.MenuStyle = text("SysMenuStyle");
    u.UseShadows = ZtIndToBool(text("SysUseShadowsInd"));
    u.HighlightTabs = ZtIndToBool(text("SysHighlightTabsInd"));
    u.SplitterStyle = text("SysSplitterStyle");
    u.ValWarnMode = text("SysValWarnMode");
    // Unreadable header colours fall back to readable ones, so that section headers never vanish.
    ZtReadColorPair(text("SysHeaderColor"), text("SysHeaderFontColor"), ZtUserDefaults().HeaderColor,
                    ZtUserDefaults().HeaderFontColor, u.HeaderColor, u.HeaderFontColor);
    u.CommentsFontSize =
        ZtValidCommentsFontSize(ZtFieldToInt(t.value(QStringLiteral("AllCommentsFontSize"))));
    // Form settings are stored as one text with one setting per line. "A\r\n\r\nB" becomes A and
    // B, because a trailing CR is cut and empty lines are dropped. Saving joins the lines with \n
    // only.
    QStringList lines = text("AllFormSettings").split(QLatin1Char('\n'));
    u.FormSettings.clear();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            u.FormSettings << line;
    }
}

void TFrmMainDataModule::SessionStoreOnExit()
{
    const TRecCurrentUser &u = ZtCurrentUser();
    try {
        // Both updates run in one transaction, so the last-user row and the preferences are stored
        // together or not at all.
        ADOConnMain->startTransaction();
        ZtDataTable(dmPrepare, dtSystemProperties, *QryUpdSystemLastUser, rmDialogRaise);
        QryUpdSystemLastUser->setParam(QStringLiteral("ALastUserId"), u.UserID);
        QryUpdSystemLastUser->setParam(QStringLiteral("ALastInterfaceStyle"), u.InterfaceStyle);
        QryUpdSystemLastUser->setParam(QStringLiteral("ALastUseShadowsInd"), ZtBoolToInd(u.UseShadows));
        ZtDataQuery(dmExecSql, QStringLiteral("Unable To Update ") + ZtDataTableName(dtSystemProperties),
                    *QryUpdSystemLastUser, rmDialogRaise);
        ZtDataTable(dmOpen, dtUsers, *TblUpdUserPrefs, rmDialogRaise);
        // Without Users record 1 the preferences are skipped and only the System update is
        // committed.
        if (TblUpdUserPrefs->seek({1})) {
            ZtDataTable(dmEdit, dtUsers, *TblUpdUserPrefs, rmDialogRaise);
            TblUpdUserPrefs->setValue(QStringLiteral("AllFormSettings"),
                                      u.FormSettings.join(QLatin1Char('\n')));
            TblUpdUserPrefs->setValue(QStringLiteral("ChangeID"), u.UserInitials);
            TblUpdUserPrefs->setValue(QStringLiteral("ChangeDate"), QDateTime::currentDateTime());
            ZtDataTable(dmPost, dtUsers, *TblUpdUserPrefs, rmDialogRaise);
        }
        ADOConnMain->commit();
    } catch (const std::exception &e) {
        try {
            ADOConnMain->rollback();
        } catch (const std::exception &) {
            // The original failure is the one worth showing.
        }
        const auto *zt = dynamic_cast<const EZtError *>(&e);
        const QString message = zt ? zt->message() : QString::fromUtf8(e.what());
        // The error is shown here and not rethrown, so logout goes on.
        ZtMessageDlg(mtError, {mbCancel}, message + QStringLiteral("\nUnable To Update Data Upon Logout."));
    }
    // Both are closed whether the update succeeded or not.
    ZtDataClose(*TblUpdUserPrefs);
    ZtDataClose(*QryUpdSystemLastUser);
}

bool TFrmMainDataModule::UpdateSurveyResult(int surveyId, int sfiClass, int leaf, double score,
                                            const std::array<double, 5> &probabilities)
{
    // Closed first so that the shared query is prepared fresh on each call.
    ZtDataClose(*QryUpdSurveyIFP);
    ZtDataTable(dmPrepare, dtSurveyMaster, *QryUpdSurveyIFP, rmDialogRaise);
    QryUpdSurveyIFP->setParam(QStringLiteral("ASurveyID"), surveyId);
    QryUpdSurveyIFP->setParam(QStringLiteral("AIFP"), sfiClass);
    // The leaf is passed as a double.
    QryUpdSurveyIFP->setParam(QStringLiteral("AIFP_Leaf"), double(leaf));
    QryUpdSurveyIFP->setParam(QStringLiteral("AIFP_score"), score);
    // probabilities[0] to [4] go to AIFP_Pc1 to AIFP_Pc5.
    for (int i = 0; i < 5; ++i)
        QryUpdSurveyIFP->setParam(QStringLiteral("AIFP_Pc%1").arg(i + 1), probabilities[std::size_t(i)]);
    // The caller gets the result of the execution itself.
    return ZtDataQuery(dmExecSql, QStringLiteral("Unable To Update Survey IFP"), *QryUpdSurveyIFP,
                       rmDialogRaise);
}
