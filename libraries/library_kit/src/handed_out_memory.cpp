#include "library_kit/handed_out_memory.h"

#include <cstdlib>
#include <cstring>

#include "corvane/result_codes.h"

namespace corvane::kit {
namespace {

const std::string* TextOf(const std::string& entry) {
    return &entry;
}
const std::string* TextOf(const std::optional<std::string>& entry) {
    return entry ? &*entry : nullptr;
}

}  // namespace

// Blocks are at least 8-byte aligned: the address without its low bits,
// spread by a multiplicative hash, so neighbouring blocks land apart.
HandedOutMemory::Stripe& HandedOutMemory::StripeOf(const void* block) noexcept {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
    const std::uint64_t spread = (address >> 3) * 0x9E3779B97F4A7C15ull;
    return stripes_[(spread >> 32) % kStripes];
}

void* HandedOutMemory::Block(std::size_t size) noexcept {
    void* block = std::calloc(1, size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    try {
        Stripe& stripe = StripeOf(block);
        const std::lock_guard<std::mutex> lock(stripe.mutex);
        stripe.live.insert(block);
    } catch (...) {  // the registry could not grow: the block is not handed out
        std::free(block);
        return nullptr;
    }
    return block;
}

char* HandedOutMemory::String(std::string_view text) noexcept {
    auto* copy = static_cast<char*>(Block(text.size() + 1));
    if (copy != nullptr && !text.empty()) std::memcpy(copy, text.data(), text.size());
    return copy;
}

template <typename Entry>
char** HandedOutMemory::List(const std::vector<Entry>& entries) noexcept {
    auto** array = static_cast<char**>(Block(sizeof(char*) * entries.size()));
    if (array == nullptr) return nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string* text = TextOf(entries[i]);
        if (text == nullptr) continue;  // calloc left the entry null
        array[i] = String(*text);
        if (array[i] == nullptr) {
            for (std::size_t j = 0; j < i; ++j) Release(array[j]);
            Release(array);
            return nullptr;
        }
    }
    return array;
}

char** HandedOutMemory::StringList(const std::vector<std::string>& entries) noexcept {
    return List(entries);
}

char** HandedOutMemory::StringList(const std::vector<std::optional<std::string>>& entries) noexcept {
    return List(entries);
}

int32_t HandedOutMemory::Release(void* memory) noexcept {
    if (memory == nullptr) return kOk;
    {
        Stripe& stripe = StripeOf(memory);
        const std::lock_guard<std::mutex> lock(stripe.mutex);
        if (stripe.live.erase(memory) == 0) {
            freeErrors_.fetch_add(1, std::memory_order_relaxed);  // never handed out, or already taken back
            return kBadParam;
        }
    }
    std::free(memory);
    return kOk;
}

std::size_t HandedOutMemory::LiveCount() const noexcept {
    std::size_t live = 0;
    for (const Stripe& stripe : stripes_) {
        const std::lock_guard<std::mutex> lock(stripe.mutex);
        live += stripe.live.size();
    }
    return live;
}

int32_t HandedOutMemory::FreeErrors() const noexcept {
    return freeErrors_.load(std::memory_order_relaxed);
}

void HandedOutMemory::ForgetFreeErrors() noexcept {
    freeErrors_.store(0, std::memory_order_relaxed);
}

HandedOutMemory& HandedOut() {
    static HandedOutMemory memory;
    return memory;
}

}  // namespace corvane::kit
