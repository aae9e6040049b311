#pragma once

#include <QLabel>

// A picture scaled into the box, keeping its proportions, turned by the photo's EXIF orientation.
// It is decoded at the size shown (never the full picture at once) within Qt's image allocation
// limit, so a huge or hostile file cannot exhaust memory. Without a picture the box shows a
// caption: "..." when there is nothing to show, "File not found..." for a missing file and
// "Failed to load image..." for a file that is no readable picture. PDF documents show nothing.
class TZtPictureBox : public QLabel
{
    Q_OBJECT
public:
    enum Status
    {
        psEmpty,
        psLoaded,
        psNotFound,
        psFailed,
        psNoPreview
    };

    explicit TZtPictureBox(QWidget *parent = nullptr);

    // An absolute file path; empty clears the box.
    void setFile(const QString &file);
    void clearPicture();
    QString file() const { return m_file; }
    Status status() const { return m_status; }
    // The decoded picture (null when none).
    QImage image() const { return m_image; }

    // The largest picture the box decodes, in megabytes (Qt's allocation limit while reading).
    static int allocationLimitMb();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void decode();
    void showCaption(Status status, const char *code);

    QString m_file;
    Status m_status = psEmpty;
    QImage m_image;
    QSize m_decodedFor;
};
