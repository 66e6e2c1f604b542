#pragma once

// Reading and writing Touchstone files of a one-port: the reflection of a load
// measured over a sweep, as a vector network analyser or an antenna analyser
// saves it (.s1p). Versions 1.0 and 1.1 (no [Version] keyword) and 2.0 and 2.1
// are read; version 1.1 is written. A version 2 file may start its data
// without [Network Data], and may end without [End] (as the examples of the
// version 2.0 standard do) once it holds all of its frequencies.
//
// Nothing here touches a file: the caller reads the bytes and names the file
// for the messages. Numbers are read and written the same way whatever the
// C locale says.

#include "calc/core/measurement.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised for a file that cannot be read as a one-port. what() is one sentence
// naming the file, the line where there is one, and what is wrong with it.
class ETouchstoneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The port count an ".sNp" ending of the name claims (any case), or none for
// any other name, or for a count that is not a positive int. Folders in the
// name are ignored.
std::optional<int> PortsFromFileName(std::string_view fileName);

// Reads a whole file's bytes. fileName appears only in messages;
// portsFromExtension, usually PortsFromFileName(fileName), gives the port count
// of a version 1 file (which has no keyword for it). Anything but a one-port is
// refused. Throws ETouchstoneError.
TMeasurement ParseTouchstone(std::string_view bytes, std::string_view fileName,
                             std::optional<int> portsFromExtension);

// A version 1.1 file of the measurement: each of commentLines as a line
// beginning "!" (a line break or control character inside one becomes a
// space), "# MHz S RI R <ReferenceOhms>", then one line per point with 17
// significant digits, lines ending in LF. Throws std::invalid_argument for a
// reference that is not positive or a value that is not finite.
std::string WriteTouchstone(const TMeasurement &measurement,
                            const std::vector<std::string> &commentLines);
