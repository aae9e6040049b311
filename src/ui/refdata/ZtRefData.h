#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QFrame;
class QGridLayout;
class QWidget;
class TFrmAABase;
class TFrmAEditBase;
class TFrmAGridBase;
class TSSHeaderLabel;
class TZtGridView;

// A language part of an edit window: a header ("English", "Italian") over a grid of labels and
// editors.
struct TZtLanguagePanel
{
    QFrame *panel;
    TSSHeaderLabel *header;
    QGridLayout *grid;
};
TZtLanguagePanel ZtMakeLanguagePanel(QWidget *parent, const char *panelName, const char *headerName);

// The memos of a window take their maximum length from their field's size, as line edits do.
void ZtSetMemoSizes(TFrmAEditBase *window);

// Reads the main data module's dictionary tables again, so that windows opened from now on show
// the changed labels. A failure shows the database error dialog, whose Retry reads again.
void ZtRereadDictionary();

// Rows of a list grow to show their whole text, and group headings read across the whole row.
void ZtRowsGrow(TZtGridView *grid);

// Launchers of the reference windows: unless a window with the caption is open (it comes to the
// front; a record window open in another access mode is replaced), the window is created, named
// after its class ("FrmLakeRegionEditForm"), loaded and shown.
QPointer<TFrmAABase> ZtLaunchEditWindow(const QString &caption, int accessMode,
                                        const std::function<TFrmAEditBase *()> &create);
QPointer<TFrmAABase> ZtLaunchGridWindow(const QString &caption,
                                        const std::function<TFrmAGridBase *()> &create);
