/*
 * A JSON converter that also hands out its client, as a shared pointer the caller may keep.
 */
#pragma once

#include "appcore/IJsonConverter.h"
#include "appcore/JsonClient.h"

#include <memory>
#include <string_view>

namespace AppCore {

class IJsonManager : public IJsonConverter {
public:
    static constexpr std::string_view ContentName = "IJsonManager";
    virtual std::shared_ptr<JsonClient> Client() const = 0;
};

} // namespace AppCore
