#pragma once

#include <optional>

// True when the user has switched window animations off. A query that fails, or a platform
// without such a setting, counts as animations on.
bool animationsDisabled();

// Makes animationsDisabled() give this answer instead of asking the platform; std::nullopt asks
// the platform again. Lets tests and tools stand in for the desktop's own setting.
void overrideAnimationsDisabled (std::optional<bool> answer);
