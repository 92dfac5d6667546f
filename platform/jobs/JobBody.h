#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Platform {

// The work of one parallel loop, called with a half-open range of indices. It refers to
// the caller's callable without owning or copying it, so handing a loop to the workers
// allocates nothing; the callable must outlive the call it is given to, which a loop that
// returns only once every range is done guarantees.
class JobBody {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, JobBody> && std::is_invocable_v<F&, size_t, size_t>)
        JobBody(F&& f) // NOLINT: taking any callable in place is the point
        : _object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call([](void* object, size_t begin, size_t end) {
              (*static_cast<std::remove_reference_t<F>*>(object))(begin, end);
          }) {}

    void operator()(size_t begin, size_t end) const { _call(_object, begin, end); }

private:
    void* _object;
    void (*_call)(void*, size_t, size_t);
};

} // namespace Platform
