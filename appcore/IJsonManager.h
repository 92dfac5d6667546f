#pragma once

#include "appcore/IJsonConverter.h"
#include "appcore/JsonClient.h"

#include <memory>

namespace AppCore {

class IJsonManager : public IJsonConverter {
public:
    virtual std::shared_ptr<JsonClient> Client() const = 0;
};

} // namespace AppCore
