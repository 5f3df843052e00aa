#pragma once
// Kit internal: the page set-up dialog of the Qt print service.
#include <QDialog>

#include "platform/print/PrintSettings.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Destination (every CUPS printer, then "PDF" with a file name), paper, orientation,
// scale and margins. Without earlier settings it opens on the default printer, or on
// PDF when there is no printer.
class PageSetupDialog : public QDialog {
public:
    PageSetupDialog(const char* jobName, const PrintSettings& settings, bool hadSettings,
                    QWidget* parent = nullptr);

    // The choices shown (valid whatever the dialog's result).
    PrintSettings Settings() const;

private:
    void BuildDestination(const PrintSettings& settings, bool hadSettings);
    void ChooseFile();
    void DestinationChanged();

    PrintSettings fBase;
    QComboBox* fDestination;
    QLineEdit* fFile;
    QPushButton* fBrowse;
    QComboBox* fPaper;
    QComboBox* fOrientation;
    QComboBox* fScale;
    QSpinBox* fMargin;
};
