#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class TFrmAABase;

// Brings the MDI child whose caption contains the text (match mode 0) or equals it (mode 1),
// ignoring case, to the front; the children are visited from the last to the first.
// With an access mode (not 0), a match open in another mode (View of the record whose Modify is
// asked for) is closed instead and false returned; if it refuses to close it comes to the front.
bool ZtOpenOrActivateByCaption(const QString &caption, int matchMode = 0, int accessMode = 0);

// The owner of record windows: the active MDI child, or the main window.
QWidget *ZtActiveMdiChild();

// The hourglass for a scope, restored also when an error escapes.
class TZtWaitCursor
{
public:
    TZtWaitCursor();
    ~TZtWaitCursor();
    TZtWaitCursor(const TZtWaitCursor &) = delete;
    TZtWaitCursor &operator=(const TZtWaitCursor &) = delete;
};

// The launcher of an MDI window: unless a window with the caption is open (then it comes to the
// front and nothing is returned), creates the window under the hourglass, puts it in the MDI
// area, runs its load with the caption and shows it unless loading failed. Record windows pass
// their access mode, so that an open window of the record in another mode is replaced.
QPointer<TFrmAABase> ZtLaunchMdiChild(const QString &caption, const std::function<TFrmAABase *()> &create,
                                      const std::function<void(TFrmAABase *, const QString &)> &load,
                                      bool waitCursor = true, int accessMode = 0);

// The launcher of a modal dialog: created, loaded, shown only while no window opening was
// cancelled, and freed. Returns the modal result (0 when not shown).
int ZtLaunchModal(const std::function<TFrmAABase *()> &create, const std::function<void(TFrmAABase *)> &load);
