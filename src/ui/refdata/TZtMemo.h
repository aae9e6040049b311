#pragma once

#include <QPlainTextEdit>

// A memo for one text field: a maximum length like a line edit's, and (unless line breaks are
// wanted) Enter moves on to the next control and pasted line breaks become blanks.
class TZtMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TZtMemo(QWidget *parent = nullptr, bool lineBreaks = false);

    // 0: no limit.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
    // The whole text is selected whenever the memo gets the focus.
    void setSelectAllOnEntry(bool on) { m_selectAllOnEntry = on; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void enforceMaxLength();

    bool m_lineBreaks;
    bool m_selectAllOnEntry = false;
    int m_maxLength = 0;
};
