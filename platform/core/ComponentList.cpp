#include "platform/core/ComponentList.h"

#include "platform/core/Component.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Platform {

ComponentList::~ComponentList() {
    while (!empty()) {
        pop_back();
    }
    if (IsBlock()) {
        FreeBlock(TheBlock());
    }
}

uintptr_t ComponentList::Word() const {
    // Whichever of the two is stored, the first word's bytes are one address: reading them
    // as bytes is how the two are told apart.
    uintptr_t word = 0;
    std::memcpy(&word, _words, sizeof(word));
    return word;
}

ComponentSlot* ComponentList::Inline() const {
    return std::launder(reinterpret_cast<ComponentSlot*>(const_cast<unsigned char*>(_words)));
}

void ComponentList::StoreEmpty() {
    new (_words) ComponentSlot[InlineRoom]();
}

void ComponentList::Store(Block* block) {
    std::memset(_words, 0, sizeof(_words));
    new (_words) uintptr_t(reinterpret_cast<uintptr_t>(block) | BlockBit);
}

size_t ComponentList::size() const {
    if (IsBlock()) {
        return TheBlock()->size;
    }
    const ComponentSlot* slots = Inline();
    return slots[1] ? 2 : (slots[0] ? 1 : 0);
}

ComponentList::Block* ComponentList::NewBlock(size_t room) {
    void* bytes = ::operator new(sizeof(Block) + room * sizeof(ComponentSlot));
    auto* block = new (bytes) Block{0, static_cast<uint32_t>(room)};
    std::uninitialized_default_construct_n(block->Items(), room);
    return block;
}

void ComponentList::FreeBlock(Block* block) {
    ::operator delete(block);
}

void ComponentList::MoveToBlock(size_t room) {
    size_t count = size();
    Block* grown = NewBlock(room);
    std::copy_n(Data(), count, grown->Items());
    grown->size = static_cast<uint32_t>(count);
    if (IsBlock()) {
        FreeBlock(TheBlock());
    }
    Store(grown);
}

void ComponentList::reserve(size_t count) {
    if (count <= InlineRoom || (IsBlock() && TheBlock()->room >= count)) {
        return;
    }
    MoveToBlock(count);
}

void ComponentList::push_back(std::unique_ptr<Component> component) {
    // An empty slot reads as no component, so a null is not kept.
    if (!component) {
        return;
    }
    if (!IsBlock()) {
        size_t count = size();
        if (count < InlineRoom) {
            Inline()[count] = ComponentSlot(component.release());
            return;
        }
        // Three slots and the header fill the allocator's 32-byte size.
        MoveToBlock(InlineRoom + 1);
    }
    Block* block = TheBlock();
    if (block->size == block->room) {
        // Doubling keeps appends amortized constant on an object that collects many.
        MoveToBlock(size_t{block->room} * 2);
        block = TheBlock();
    }
    block->Items()[block->size++] = ComponentSlot(component.release());
}

void ComponentList::pop_back() {
    if (empty()) {
        return;
    }
    Component* gone = nullptr;
    if (IsBlock()) {
        Block* block = TheBlock();
        gone = block->Items()[--block->size].Release();
    } else {
        gone = Inline()[size() - 1].Release();
    }
    delete gone;
}

ComponentSlot* ComponentList::erase(const ComponentSlot* at) {
    size_t index = static_cast<size_t>(at - Data());
    size_t count = size();
    if (index >= count) {
        return end();
    }
    ComponentSlot* items = Data();
    Component* gone = items[index].Release();
    std::copy(items + index + 1, items + count, items + index);
    if (IsBlock()) {
        --TheBlock()->size;
    } else {
        items[count - 1].Release(); // moved down, or the one erased
    }
    delete gone;
    return Data() + std::min(index, size());
}

} // namespace Platform
