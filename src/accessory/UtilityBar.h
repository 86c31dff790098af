#pragma once
// The utility bar as its button objects drive it: buttons found by a key
// text, addressed by a 1-based index, each with a picture, a caption and an
// order value.

#include <QString>
#include <QVariant>

#include <cstdint>

class UtilityBar {
public:
    virtual ~UtilityBar() = default;
    // 0 when no button has the key.
    virtual int16_t IndexOfKey(const QString& key) const = 0;
    virtual void AddButton(const QString& key, const QString& caption) = 0;
    virtual void RemoveButton(int16_t index) = 0;
    // A null picture removes the button's picture.
    virtual void SetButtonPicture(int16_t index, const QVariant& picture) = 0;
    virtual QString ButtonKey(int16_t index) const = 0;
    virtual void SetButtonKey(int16_t index, const QString& key) = 0;
    virtual QString ButtonCaption(int16_t index) const = 0;
    virtual void SetButtonCaption(int16_t index, const QString& caption) = 0;
    virtual void SetButtonOrder(int16_t index, int32_t order) = 0;
    // Orders the buttons by their order values.
    virtual void Rearrange() = 0;
    virtual int16_t ButtonCount() const = 0;
    // Sets the bar's height from its picture size and its captions' height.
    virtual void Resize() = 0;
};
