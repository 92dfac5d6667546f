#pragma once

#include "appcore/IJsonConverter.h"
#include "platform/reflect/Asset.h"

namespace AppCore {

// A JSON back end that the settings name.
class JsonClient : public Platform::Asset, public IJsonConverter {};

} // namespace AppCore
