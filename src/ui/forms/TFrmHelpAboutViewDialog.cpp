/*
 * Builds the fixed-size About dialog, stacked top to bottom: a maker panel with a clickable link,
 * a product panel with a picture and four centred labels, a company panel with a smaller picture,
 * and a centred Close button. The system name, version, company name, window title and Close texts
 * start empty at construction and are filled by FormLocalizeControls. Launch builds the dialog on
 * the stack and shows it modally, so the dialog is freed when Launch returns.
 */
#include "ui/forms/TFrmHelpAboutViewDialog.h"
#include "ui/forms/ZtFonts.h"

#include "core/app/ZtMessages.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/ZtSvg.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char *const kMakerName = "The Quorvel developers";
const char *const kMakerSite = "https://quorvel.example.org/";

// Sunken, styled frame used for each of the three panels.
QFrame *panel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Centred, word-wrapped label in the application's Arial font at the given pixel size and weight.
QLabel *label(QWidget *parent, const char *name, const QString &text, int pixelSize, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(ZtArial(pixelSize, bold));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}
} // namespace

TFrmHelpAboutViewDialog::TFrmHelpAboutViewDialog(QWidget *owner) : TFrmADialogBase(owner, faView, {}, 0, 0, 0)
{
    FormUnit = fuHelpAboutViewDialog;
    setObjectName(QStringLiteral("FrmHelpAboutViewDialog"));
    setFixedSize(386, 315);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    QFrame *makers = panel(this, "PnlDeveloper");
    auto *makersLayout = new QVBoxLayout(makers);
    makersLayout->setContentsMargins(4, 2, 4, 2);
    makersLayout->setSpacing(0);
    LblDevelopedBy = label(makers, "LblDevelopedBy", QStringLiteral("Software development by"), 11, false);
    // The text is an HTML anchor built from the two constants, with the site as href and the name
    // as visible text. Rich text format and mouse link interaction, set just below, are both
    // needed for linkActivated to fire.
    LblMakerLink = label(
        makers, "LblMakerLink",
        QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(kMakerSite), QLatin1String(kMakerName)), 13,
        true);
    LblMakerLink->setTextFormat(Qt::RichText);
    LblMakerLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // A QLabel does not open links on its own while openExternalLinks is off, so the activated
    // href is passed to the desktop's URL handler.
    connect(LblMakerLink, &QLabel::linkActivated, this,
            [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    makersLayout->addWidget(LblDevelopedBy);
    makersLayout->addWidget(LblMakerLink);
    layout->addWidget(makers);

    QFrame *product = panel(this, "PnlProduct");
    auto *productLayout = new QHBoxLayout(product);
    ImgShore = new QLabel(product);
    ImgShore->setObjectName(QStringLiteral("ImgShore"));
    ImgShore->setPixmap(ZtSvgPixmap(QStringLiteral("about-shore"), QSize(96, 96)));
    productLayout->addWidget(ImgShore);
    auto *texts = new QVBoxLayout;
    // Left empty here; FormLocalizeControls sets the localized system name, and the version label
    // below works the same way.
    LblSystemName = label(product, "LblSystemName", QString(), 22, true);
    LblIndexIta =
        label(product, "LblIndexIta", QStringLiteral("Indice di Funzionalità Perilacuale"), 12, true);
    LblIndexEng = label(product, "LblIndexEng", QStringLiteral("Shorezone Functionality Index"), 12, false);
    LblVersion = label(product, "LblVersion", QString(), 12, false);
    for (QLabel *l : {LblSystemName, LblIndexIta, LblIndexEng, LblVersion})
        texts->addWidget(l);
    productLayout->addLayout(texts, 1);
    // The product panel has stretch 1, so it takes whatever height the fixed window size leaves
    // over.
    layout->addWidget(product, 1);

    QFrame *company = panel(this, "PnlCompany");
    auto *companyLayout = new QHBoxLayout(company);
    ImgIndex = new QLabel(company);
    ImgIndex->setObjectName(QStringLiteral("ImgIndex"));
    ImgIndex->setPixmap(ZtSvgPixmap(QStringLiteral("about-index"), QSize(48, 48)));
    LblCompanyName = label(company, "LblCompanyName", QString(), 11, false);
    companyLayout->addWidget(ImgIndex);
    companyLayout->addWidget(LblCompanyName, 1);
    layout->addWidget(company);

    auto *buttonRow = new QHBoxLayout;
    BtnClose = new TSSBtnClose(this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setFixedSize(90, 27);
    buttonRow->addStretch();
    buttonRow->addWidget(BtnClose);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    // Close is the result, default and cancel button at once, so Enter, Escape and a click all end
    // the dialog with mrOk.
    setButtonResult(BtnClose, mrOk);
    setDefaultButton(BtnClose);
    setCancelButton(BtnClose);
}

void TFrmHelpAboutViewDialog::FormLocalizeControls()
{
    setWindowTitle(ZtLocalizeControl(QStringLiteral("0800")));
    LblCompanyName->setText(ZtLocalizeControl(QStringLiteral("0801")));
    LblSystemName->setText(ZtLocalizeControl(QStringLiteral("0802")));
    LblVersion->setText(ZtLocalizeControl(QStringLiteral("0803")));
    BtnClose->setText(ZtLocalizeControl(QStringLiteral("000N")));
    ZtSetHint(BtnClose, ZtLocalizeControl(QStringLiteral("0027")));
}

void TFrmHelpAboutViewDialog::Launch(QWidget *owner)
{
    TFrmHelpAboutViewDialog dialog(owner);
    // When a window opening was cancelled nothing is shown, although the stack object is still
    // built and freed.
    if (!windowOpeningCancelled())
        dialog.ShowModal();
}
