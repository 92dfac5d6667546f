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
// objects with a transform alone; holding that one in place of a pointer to a separate
// array spares an allocation per object, and the whole list fits one pointer's room, so
// a scene object stays in the allocator's 80-byte size. More than one component moves
// the list to an array on the heap that leads with its size and room.
class ComponentList {
public:
    ComponentList() { Store(ComponentSlot()); }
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

    // Room for `count` components without a move; one needs none.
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
    // The low bit of the stored word says which one it holds: clear, the one slot (a
    // component's address is even); set, the address of a block.
    static constexpr uintptr_t BlockBit = 1;

    uintptr_t Word() const;
    bool IsBlock() const { return (Word() & BlockBit) != 0; }
    Block* TheBlock() const { return reinterpret_cast<Block*>(Word() & ~BlockBit); }
    ComponentSlot* Inline() const;
    ComponentSlot* Data() const { return IsBlock() ? TheBlock()->Items() : Inline(); }
    void Store(ComponentSlot slot);
    void Store(Block* block);
    void MoveToBlock(size_t room);
    static Block* NewBlock(size_t room);
    static void FreeBlock(Block* block);

    alignas(ComponentSlot) unsigned char _word[sizeof(ComponentSlot)];
};
static_assert(sizeof(ComponentList) == sizeof(void*));

} // namespace Platform
