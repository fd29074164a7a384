// What ODBC drivers write to standard error. The Access driver here prints its complaints there ("File not
// found", GLib warnings) instead of returning them as diagnostic records; left alone they would reach the
// host's terminal or log, and a user might take them for the message. While a CDriverOutputCapture lives,
// the process's standard error goes to an anonymous file instead, and Stop() returns what was written.
//
// Standard error is one descriptor for the whole process: what another thread writes during a driver
// call is captured too, and captures are taken one at a time (a second thread waits). With the
// environment variable ORVELLE_ODBC_DRIVER_OUTPUT set to "stderr" nothing is captured, for developers
// who want to see the driver's own words.
#pragma once

#include "platform/base/String.h"

namespace orvelle::odbc
{
class CDriverOutputCapture
{
public:
    CDriverOutputCapture();
    CDriverOutputCapture(const CDriverOutputCapture&) = delete;
    CDriverOutputCapture& operator=(const CDriverOutputCapture&) = delete;
    ~CDriverOutputCapture();

    // Gives standard error back and returns what was written to it meanwhile (at most 64 KiB, as UTF-8
    // decoded). Only the outermost of nested captures collects; the inner ones return an empty text.
    CString Stop();

private:
    bool m_bHeld;
    bool m_bRedirected;
};
} // namespace orvelle::odbc
