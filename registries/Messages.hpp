#pragma once

#include "rules/Messages.hpp"

namespace registries {

using Messages = rules::Messages;

} // namespace registries
