#pragma once
// "Compare Font Files": two printer font files side by side, one character at a time.

#include <QDialog>

#include <array>
#include <memory>

class QListWidget;

class FrmCompare : public QDialog {
    Q_OBJECT
public:
    explicit FrmCompare(QWidget* parent = nullptr);
    ~FrmCompare() override;

    QListWidget* lstChars;

    // side is 0 or 1.
    void SelectFont(int side);
    void DrawCharacter();

private:
    class Side;
    std::array<std::unique_ptr<Side>, 2> m_sides;
};
