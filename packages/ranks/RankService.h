#pragma once

namespace pkg::ranks {

// The stand-in for the rank boards' remote service: whether it answers (the runner's `boards offline` and
// `boards online`), and how often it was asked. Run-wide: it keeps its state across scene loads.
bool online();
void set_online(bool on);
// Counts a request and tells whether it is answered with the records: the service is online and the
// device reaches the internet.
bool fetch();
int fetches();

}  // namespace pkg::ranks
