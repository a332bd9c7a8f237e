#pragma once
// A least-recently-used cache bounded by a total cost (bytes for textures, a count for fonts).
#include <cstddef>
#include <functional>
#include <optional>
#include <list>
#include <map>
#include <utility>

namespace eng::render {

template <class Key, class Value> class LruCache {
public:
    using Evict = std::function<void(Value&)>;
    using Keep = std::function<bool(const Value&)>;

    // keep (optional): entries it holds on to are not evicted to make room, nor is any entry used
    // more recently; the total then stays above the capacity until they may go.
    LruCache(size_t capacity, Evict onEvict, Keep keep = nullptr)
        : capacity_(capacity), onEvict_(std::move(onEvict)), keep_(std::move(keep)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // Marks the entry as most recently used. The pointer stays valid until the entry is evicted.
    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    // Takes the entry out without evicting it: the caller has the value.
    std::optional<Value> Remove(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return std::nullopt;
        std::optional<Value> value(std::move(it->second->value));
        total_ -= it->second->cost;
        order_.erase(it->second);
        index_.erase(it);
        return value;
    }
    bool Contains(const Key& key) const { return index_.count(key) != 0; }

    // Replaces an entry of the same key. Evicts the least recently used entries until the total fits,
    // but never the one just inserted: a single entry above the capacity is still kept (and drawn).
    Value& Insert(const Key& key, Value value, size_t cost) {
        Erase(key);
        order_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(key, order_.begin());
        total_ += cost;
        while (total_ > capacity_ && order_.size() > 1 && !(keep_ && keep_(order_.back().value))) EvictBack();
        return order_.front().value;
    }

    void Erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        total_ -= it->second->cost;
        if (onEvict_) onEvict_(it->second->value);
        order_.erase(it->second);
        index_.erase(it);
    }

    void Clear() {
        while (!order_.empty()) EvictBack();
    }

    // Evicts the least recently used entries until the total is at most total, whatever keep says.
    void ShrinkTo(size_t total) {
        while (total_ > total && !order_.empty()) EvictBack();
    }

    size_t Count() const { return order_.size(); }
    size_t TotalCost() const { return total_; }

private:
    struct Entry {
        Key key;
        Value value;
        size_t cost;
    };

    void EvictBack() {
        Entry& e = order_.back();
        total_ -= e.cost;
        if (onEvict_) onEvict_(e.value);
        index_.erase(e.key);
        order_.pop_back();
    }

    size_t capacity_;
    size_t total_ = 0;
    Evict onEvict_;
    Keep keep_;
    std::list<Entry> order_;  // front: most recently used
    std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace eng::render
