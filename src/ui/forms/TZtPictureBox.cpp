/*
 * Shows a picture file in a label, decoded by QImageReader at the box's current device-pixel size
 * instead of full size, or else a localized caption with a matching status. setFile resets the
 * recorded decode size and decodes; resizeEvent decodes again only while a picture is loaded and
 * the box size differs from the one recorded at the last decode. showCaption handles every state
 * without a picture and drops the previous image.
 */
#include "ui/forms/TZtPictureBox.h"

#include "core/localization/ZtLocalize.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QResizeEvent>

namespace {
// In megabytes; handed to QImageReader::setAllocationLimit before each read.
constexpr int kAllocationLimitMb = 256;
}

TZtPictureBox::TZtPictureBox(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(64, 48);
    // Ignored policies keep the pixmap's size from growing the box, so the box decides the decode
    // size and a larger pixmap cannot trigger a resize and another decode.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFrameShape(QFrame::StyledPanel);
    showCaption(psEmpty, "Q15A");
}

int TZtPictureBox::allocationLimitMb()
{
    return kAllocationLimitMb;
}

void TZtPictureBox::setFile(const QString &file)
{
    m_file = file;
    m_decodedFor = QSize();
    decode();
}

void TZtPictureBox::clearPicture()
{
    setFile(QString());
}

void TZtPictureBox::showCaption(Status status, const char *code)
{
    m_status = status;
    m_image = QImage();
    clear();
    // A null code leaves the text empty, which is what the PDF case gets.
    setText(code ? ZtLocalizeControl(QLatin1String(code)) : QString());
    // Named by its label; what it shows is said as its description.
    setAccessibleDescription(text());
}

void TZtPictureBox::decode()
{
    if (m_file.isEmpty()) {
        showCaption(psEmpty, "Q15A");
        return;
    }
    const QFileInfo info(m_file);
    if (!info.isFile()) {
        showCaption(psNotFound, "Q15B");
        return;
    }
    if (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        showCaption(psNoPreview, nullptr);
        return;
    }
    // The limit is static, so it applies to every QImageReader in the process.
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImageReader reader(m_file);
    reader.setAutoTransform(true);
    // Read from the file header without decoding pixels; invalid when the format cannot report a
    // size.
    QSize full = reader.size();
    if (!reader.canRead() || !full.isValid()) {
        showCaption(psFailed, "Q15C");
        return;
    }
    // The size on screen, in the picture's own (unturned) orientation.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // Example: a 4000x3000 photo marked rotate-90 in a 300x400 box: the box becomes 400x300, the
    // scaled size 400x300, and after auto-transform the image is 300x400.
    QSize box = contentsRect().size() * devicePixelRatioF();
    if (box.width() < 1 || box.height() < 1)
        box = QSize(64, 48);
    if (turned)
        box.transpose();
    // Only shrinks: a picture smaller than the box is decoded at its own size and never enlarged.
    if (full.width() > box.width() || full.height() > box.height())
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    QImage img = reader.read();
    if (img.isNull()) {
        showCaption(psFailed, "Q15C");
        return;
    }
    // The pixmap then draws at logical size on high-density screens.
    img.setDevicePixelRatio(devicePixelRatioF());
    m_image = img;
    m_status = psLoaded;
    // Logical size, the same measure resizeEvent compares against.
    m_decodedFor = contentsRect().size();
    setText(QString());
    setAccessibleDescription(QFileInfo(m_file).fileName());
    setPixmap(QPixmap::fromImage(img));
}

void TZtPictureBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Decoded again for the new size, so the picture stays sharp and never larger than shown.
    if (m_status == psLoaded && contentsRect().size() != m_decodedFor)
        decode();
}
