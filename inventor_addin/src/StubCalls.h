#pragma once

#include <string>
#include <vector>

// The calls of the parts that are still stubs (building the user interface, its reset events,
// the batch start), in order, so that tests see that and when the server reached them.
std::vector<std::string>& stubCalls();
