/*
 * Defines the settings' storage and starting values, shared by the whole process.
 */
#include "engine/core/application_settings.h"

namespace tf {

int32_t ApplicationSettings::targetFrameRate = 0;
bool ApplicationSettings::runInBackground = false;

}  // namespace tf
