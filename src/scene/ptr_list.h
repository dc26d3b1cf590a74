// PtrList: the owning list that holds nodes, operations and key-frames.
//
// Elements keep their insertion order; positions outside 0..count-1 name nothing; clearing
// (and destruction) destroys the elements from the last to the first, so an element may rely
// on every element appended before it outliving it.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace orvane {

template <typename T>
class PtrList {
public:
    PtrList() = default;
    PtrList(PtrList&&) noexcept = default;
    PtrList& operator=(PtrList&& other) noexcept {
        if (this != &other) {
            clearAndDelete();
            items_ = std::move(other.items_);
        }
        return *this;
    }
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;
    ~PtrList() { clearAndDelete(); }

    // Takes ownership of the element and links it after the tail; returns it.
    template <typename U>
    U* append(std::unique_ptr<U> value) {
        U* raw = value.get();
        items_.push_back(std::move(value));
        return raw;
    }

    // Moves every element of `other` after this list's tail, keeping their order.
    void appendAll(PtrList&& other) {
        for (auto& item : other.items_) items_.push_back(std::move(item));
        other.items_.clear();
    }

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // The element at `index`, or nullptr for any index outside 0..count-1.
    T* get(int index) const {
        if (index < 0 || index >= count()) return nullptr;
        return items_[static_cast<std::size_t>(index)].get();
    }

    T* head() const { return items_.empty() ? nullptr : items_.front().get(); }
    T* tail() const { return items_.empty() ? nullptr : items_.back().get(); }

    void clearAndDelete() {
        while (!items_.empty()) items_.pop_back();  // tail first
    }

    // Iteration from head to tail yields references to the elements.
    class Iterator {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit Iterator(Inner it) : it_(it) {}
        T& operator*() const { return **it_; }
        T* operator->() const { return it_->get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return it_ == other.it_; }

    private:
        Inner it_;
    };
    Iterator begin() const { return Iterator(items_.begin()); }
    Iterator end() const { return Iterator(items_.end()); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace orvane
