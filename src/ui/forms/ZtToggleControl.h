#pragma once

class QAction;
class QWidget;

// Usability states: 0 enabled, 1 disabled, 2 editable (accepted, as 0 for editors), 3 read-only
// for viewing, 4 disabled for deleting.
enum TZtToggleState
{
    tsEnable = 0,
    tsDisable = 1,
    tsEditable = 2,
    tsViewReadOnly = 3,
    tsDeleteDisabled = 4
};

// Sets one control's usability for a state; an unknown kind of control raises
// "Time To Add A Component (<class>) To "ZtToggleControl"".
void ZtToggleControl(QWidget *control, int state);
void ZtToggleControl(QAction *item, int state);
// Walks a window's controls (skipping the button panel) for View (state 3) or Delete (state 4).
void DisableFormControls(int accessMode, QWidget *window);
// Read-only for editors that have no such setting of their own (lists, check boxes).
void ZtSetReadOnly(QWidget *control, bool readOnly);
bool ZtIsReadOnly(const QWidget *control);
// Controls in state 3 run no field checks.
bool ZtChecksSuspended(const QWidget *control);
