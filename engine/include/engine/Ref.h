// Reference counting with an autorelease pool.
// Objects start with one reference owned by the pool once autorelease() is called; the director
// drains the pool at the end of every frame, so an object nobody retained by then is deleted.
// Parents retain their children. Factories follow create -> init -> autorelease, and yield null
// (deleting the object) when init fails: use eng::createObject<T>(args...). Counts and the pool
// are not locked: main thread only.
#pragma once

#include <new>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();  // deletes the object when the count reaches zero
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// The pool that autorelease() fills; drained by the director at each frame's end.
class AutoreleasePool {
public:
    static void add(Ref* object);
    static void drain();
    static bool contains(const Ref* object);
};

// The factory convention: allocate without throwing, run init(args...), hand to the pool.
// A failed init deletes the object and yields null.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Retaining smart pointer for engine code and tests that keep a Ref alive.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_)
            p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace eng
