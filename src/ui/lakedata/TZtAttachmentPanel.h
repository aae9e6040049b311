#pragma once

#include <QFrame>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TSSHeaderLabel;
class TZtCachedRows;

// The attached files of a record window (a lake's documents, a survey's photographs): a grid of
// the window's cached rows with a record counter and the commands View, New, Modify, Delete and
// Launch as buttons and in the grid's pop-up menu. The commands open the file's edit window
// through the owner; Launch opens the file with the desktop's program.
class TZtAttachmentPanel : public QFrame
{
    Q_OBJECT
public:
    // UI text codes: the singular and plural titles, and the Launch button's caption.
    struct Texts
    {
        const char *title;
        const char *plural;
        const char *launchButton;
    };
    TZtAttachmentPanel(const char *gridName, const Texts &texts, QWidget *parent = nullptr);

    // The rows shown and the field that holds the file path.
    void setRows(TZtCachedRows *rows, const QString &pathField);
    // The owner's access mode decides which commands are open.
    void setAccessMode(int accessMode);
    // Opens the file's edit window: the mode and the row's key (0 for New).
    using Opener = std::function<void(int accessMode, int key)>;
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    void localize();
    int currentKey() const;
    // Focuses the row with the key (the first row when there is none).
    void selectKey(int key);
    void updateCommands();

    void launchCurrent();

    TSSHeaderLabel *LblOptions;
    QTableView *Grid;
    QPushButton *BtnOptView;
    QPushButton *BtnOptNew;
    QPushButton *BtnOptMod;
    QPushButton *BtnOptDel;
    QPushButton *BtnOptLaunch;
    QLabel *LblRecords;
    QLineEdit *EdtRecords;
    QMenu *PopOptions;
    QAction *PopOptView;
    QAction *PopOptNew;
    QAction *PopOptMod;
    QAction *PopOptDel;
    QAction *PopOptLaunch;

private:
    void open(int accessMode);
    // The cached row of the grid's current row; -1 for none.
    int currentRow() const;

    Texts m_texts;
    TZtCachedRows *m_rows = nullptr;
    QSortFilterProxyModel *m_order = nullptr;
    QString m_pathField;
    int m_accessMode = 0;
    Opener m_opener;
};
