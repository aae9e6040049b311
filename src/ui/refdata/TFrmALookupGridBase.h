#pragma once

#include "ui/forms/TFrmAGridBaseSetup.h"
#include "ui/refdata/ZtLookupMembers.h"
#include "ui/refdata/ZtRefData.h"

// The list of every lookup table: the code (sorted), the description(s), the hidden record id;
// for data sources the id (sorted) and the text. Its edit window is the member's.
class TFrmALookupGridBase : public TFrmAGridBaseSetup
{
    Q_OBJECT
public:
    TFrmALookupGridBase(const TZtLookupMember &member, QWidget *owner, TZtOpenerCallback callback);

    void OnCallCreateEditForm(int accessMode) override;
    void FormLocalizeControls() override;

protected:
    // Opens a member's list from the menu, or brings it forward.
    template <class Form>
    static QPointer<TFrmAABase> LaunchMember(const TZtLookupMember &member, TZtOpenerCallback callback)
    {
        return ZtLaunchGridWindow(listCaption(member),
                                  [&] { return new Form(mainWindow(), std::move(callback)); });
    }

private:
    static QString listCaption(const TZtLookupMember &member);
    static QWidget *mainWindow();

    const TZtLookupMember &m_member;
};
