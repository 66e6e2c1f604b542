#pragma once

#include "calc/design.h"

#include <QObject>
#include <array>
#include <optional>

// The design as it stands: the inputs the main window last calculated with,
// and their outcome, worked out once per change. The main window, its
// tooltips, the details window and Copy design all take what they show from
// here.
class TDesignSession : public QObject {
    Q_OBJECT

public:
    explicit TDesignSession(QObject *parent = nullptr);

    // Works the design out for `inputs`, keeps it and tells the listeners.
    const TDesignOutcome &Work(const TDesignInputs &inputs);

    // Whether anything has been worked out yet.
    bool HasOutcome() const { return worked; }
    const TDesignOutcome &Outcome() const { return outcome; }

    // Each solution's 2:1 band, worked out on first asking for each outcome:
    // only the details window and Copy design need them.
    const std::array<TSwrBand, 2> &Bands();

signals:
    void Changed(const TDesignOutcome &outcome);

private:
    TDesignOutcome outcome;
    std::optional<std::array<TSwrBand, 2>> bands;
    bool worked = false;
};
