#pragma once

namespace qm {

// Names the system's local time zone in TZ when nothing names one, before any thread starts.
// With TZ unset, every local-time conversion (libzip converts each zip entry's time as it
// reads a directory) stats /etc/localtime again to see whether it changed: a stat an entry,
// a tenth of opening a pack of 700 entries. Named, the zone file is read once. The zone is the
// same; a change of the system's zone while the game runs is seen at its next start.
void pinLocalTimeZone();

}  // namespace qm
