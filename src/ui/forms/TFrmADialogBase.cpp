/*
 * Builds the outer column of an options dialog in two calls that must come in this order:
 * buildHeaderAndBody creates the column with the header and the body grid, and buildButtonRow then
 * appends the right-aligned buttons and the footer to that same column and picks the default and
 * cancel buttons.
 */
#include "ui/forms/TFrmADialogBase.h"

#include "ui/forms/TSSComponents.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

QGridLayout *TFrmADialogBase::buildHeaderAndBody(TSSHeaderPanel *&header, int bodyStretch)
{
    m_frame = new QVBoxLayout(this);
    m_frame->setContentsMargins(0, 0, 0, 0);
    header = new TSSHeaderPanel(this);
    header->setObjectName(QStringLiteral("PnlHeader"));
    m_frame->addWidget(header);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("PnlMain"));
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(16, 12, 16, 12);
    m_frame->addWidget(body, bodyStretch);
    return grid;
}

void TFrmADialogBase::buildButtonRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 6, 16, 10);
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    m_frame->addLayout(row);
    auto *footer = new TSSFooterPanel(this);
    footer->setObjectName(QStringLiteral("PnlFooter"));
    m_frame->addWidget(footer);
    // A single button is both the default and the cancel button.
    if (!buttons.isEmpty()) {
        setDefaultButton(buttons.constFirst());
        setCancelButton(buttons.constLast());
    }
}
