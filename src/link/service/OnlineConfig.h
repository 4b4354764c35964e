#pragma once
// The online service configuration "oconf.bar" in the application folder: one "key: value" per
// line (LF, an optional CR before it), read up to the first empty line. It holds every address
// and id the online client uses: the service and download endpoints, the game and product ids,
// the news feeds, the lobby and chat servers.
#include <string>

// Whether oconf.bar is there to be read. The service looks its configuration up again at every
// retry of its requests, so anything else in the file's place (a FIFO, a folder, a file it may not
// read) is refused and told in the log once a run, with the whole path; a missing file is no fault.
bool IsOnlineConfigReadable();

// The value of a key; false when the file or the key is missing. Keys are compared exactly;
// leading blanks of key and value are dropped. A line whose key holds more than 31 characters
// or whose value holds more than 255 is skipped.
bool GetOnlineConfigValue(const char* key, std::string& value);

// An address of the configuration as the sockets take it: "host", or "host:port" with the port a
// decimal 1..65535; port is 0 when none is given. False for an empty host, a bad port or a host
// holding a blank, '/', '@' or another ':' (the service connects over IPv4 only, so a bracketed
// IPv6 address is refused too).
bool SplitHostPort(const std::string& address, std::string& host, int& port);
