#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace Platform {

class Component;

// One owned component of a scene object's list: reads like the owning pointer it
// replaces (get, ->, *), and moving it into a std::unique_ptr takes the component out.
class ComponentSlot {
public:
    ComponentSlot() = default;
    explicit ComponentSlot(Component* component) : _component(component) {}

    Component* get() const { return _component; }
    Component* operator->() const { return _component; }
    Component& operator*() const { return *_component; }
    explicit operator bool() const { return _component != nullptr; }
    // Leaves the slot empty; the caller owns the component.
    operator std::unique_ptr<Component>() && { return std::unique_ptr<Component>(Release()); }
    Component* Release() {
        Component* taken = _component;
        _component = nullptr;
        return taken;
    }

private:
    Component* _component = nullptr;
};

// The components of one scene object, in order, owned. A horde's rigs are mostly
// objects with a transform alone or a transform and a renderer; holding up to two in
// place of a pointer to a separate array spares an allocation per object, and the list
// fits the scene object's 64 bytes. A third component moves the list to an array on the
// heap that leads with its size and room.
class ComponentList {
public:
    ComponentList() { StoreEmpty(); }
    ~ComponentList();
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    size_t size() const;
    bool empty() const { return size() == 0; }
    ComponentSlot* begin() { return Data(); }
    ComponentSlot* end() { return Data() + size(); }
    const ComponentSlot* begin() const { return Data(); }
    const ComponentSlot* end() const { return Data() + size(); }
    std::reverse_iterator<const ComponentSlot*> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const ComponentSlot*> rend() const { return std::reverse_iterator(begin()); }
    ComponentSlot& operator[](size_t i) { return Data()[i]; }
    const ComponentSlot& operator[](size_t i) const { return Data()[i]; }
    ComponentSlot& back() { return Data()[size() - 1]; }
    const ComponentSlot& back() const { return Data()[size() - 1]; }

    // Room for `count` components without a move; two need none.
    void reserve(size_t count);
    void push_back(std::unique_ptr<Component> component);
    // Each frees what its slot still owns, after the slot left the list, so a
    // destructor that looks at the list finds it without the component.
    void pop_back();
    ComponentSlot* erase(const ComponentSlot* at);

private:
    struct Block {
        uint32_t size;
        uint32_t room;
        ComponentSlot* Items() { return reinterpret_cast<ComponentSlot*>(this + 1); }
    };
    static_assert(sizeof(Block) == sizeof(ComponentSlot) && alignof(Block) <= alignof(ComponentSlot));
    // The low bit of the first stored word says what the list holds: clear, up to two
    // slots in place, the second empty unless the first is full (a component's address is
    // even); set, the address of a block, and the second word is unused.
    static constexpr uintptr_t BlockBit = 1;
    static constexpr size_t InlineRoom = 2;

    uintptr_t Word() const;
    bool IsBlock() const { return (Word() & BlockBit) != 0; }
    Block* TheBlock() const { return reinterpret_cast<Block*>(Word() & ~BlockBit); }
    ComponentSlot* Inline() const;
    ComponentSlot* Data() const { return IsBlock() ? TheBlock()->Items() : Inline(); }
    void StoreEmpty();
    void Store(Block* block);
    void MoveToBlock(size_t room);
    static Block* NewBlock(size_t room);
    static void FreeBlock(Block* block);

    alignas(ComponentSlot) unsigned char _words[InlineRoom * sizeof(ComponentSlot)];
};
static_assert(sizeof(ComponentList) == 2 * sizeof(void*));

} // namespace Platform
