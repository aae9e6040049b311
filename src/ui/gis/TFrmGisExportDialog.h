#pragma once

#include "core/gis/TZtGisExport.h"
#include "ui/forms/TFrmADialogBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TSSHeaderPanel;

// The GIS export: layers, which lakes, format and file, then the export with a progress bar whose
// Cancel stops it without leaving a file.
class TFrmGisExportDialog : public TFrmADialogBase
{
    Q_OBJECT
public:
    // `filteredLakes`: the lakes of the browser's current filter, when a browser is open.
    TFrmGisExportDialog(QWidget *owner, std::optional<QSet<int>> filteredLakes);

    // Opens the dialog modally over the main window with the open browser's filter, if any.
    static int Launch();
    // The lakes a browser's lake list shows under its current filter.
    static QSet<int> BrowserFilteredLakes();

    void FormLocalizeControls() override;
    void BtnExportClick();
    void BtnCancelClick();
    void BtnBrowseClick();
    TZtGisExportOptions options() const;
    bool running() const { return m_running; }
    // The outcome of the last export run from this dialog.
    const TZtGisExportResult &lastResult() const { return m_result; }

    TSSHeaderPanel *PnlHeader;
    QGroupBox *GrpLayers;
    QCheckBox *ChkLakes;
    QCheckBox *ChkLakeCentres;
    QCheckBox *ChkShoreZones;
    QCheckBox *ChkSurveys;
    QGroupBox *GrpLakes;
    QRadioButton *RbnAllLakes;
    QRadioButton *RbnFilteredLakes;
    QLabel *LblFormat;
    QComboBox *CbxFormat;
    QLabel *LblFileName;
    QLineEdit *EdtFileName;
    QPushButton *BtnBrowse;
    QCheckBox *ChkOpenAfter;
    QProgressBar *PrgExport;
    QPushButton *BtnExport;
    QPushButton *BtnCancel;

protected:
    bool canClose() override;

private:
    void formatChanged();
    void setRunning(bool on);

    std::optional<QSet<int>> m_filteredLakes;
    bool m_running = false;
    bool m_cancelRequested = false;
    TZtGisExportResult m_result;
};
