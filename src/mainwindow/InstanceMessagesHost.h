#pragma once
// What the handling of messages from other running copies needs of the main
// window; the main window implements it and tests use a fake.

class InstanceMessagesHost {
public:
    virtual ~InstanceMessagesHost() = default;

    // False while the window takes no input: disabled, a script running or a
    // modal dialog open.
    virtual bool IsAvailable() const = 0;
    // Closes the window as the user's close would, with its save prompts; the
    // window goes away after the current message has been answered. False when
    // the close was cancelled.
    virtual bool RequestClose() = 0;
};
