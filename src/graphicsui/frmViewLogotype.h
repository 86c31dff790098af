#pragma once
// Shows a logotype file's picture with the facts of its header, and saves the
// picture as a monochrome bitmap file.

#include "graphicsui/LogotypePreview.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class frmViewLogotype final : public QDialog {
    Q_OBJECT
public:
    frmViewLogotype(const LogotypePreview& preview, QWidget* parent = nullptr);

    // Shows the logotype modally; data too short for a header or without a
    // picture shows nothing.
    static void PreviewLogoType(const QByteArray& logotype, QWidget* parent = nullptr);

    // The picture area is at most this wide; a wider picture scrolls.
    static constexpr int MaxPictureArea = 600;

    QFrame* Container;
    QLabel* Viewer;
    QScrollBar* HScroll;
    QGroupBox* fraInfo;
    QLineEdit* txtName;
    QLineEdit* txtPosition;
    QLineEdit* txtX;
    QLineEdit* txtY;
    QLineEdit* txtSize;
    QLineEdit* txtCRC32;
    QPushButton* cmdMakeBMP;
    QPushButton* cmdClose;

private:
    LogotypePreview m_preview;
};
