// The plain-object singleton (the name is distinct from Singleton<T> on purpose): a
// base for managers that are not engine components (ADManager, UmengManager). The instance is
// created on first request with T's parameterless constructor, under double-checked locking on
// `locker`; later requests return it without locking. It lives until the program ends.
//
//     class ADManager : public Singeton<ADManager> { ... };   ADManager::Instance()->Init();
//
// T's constructor may be private if T befriends Singeton<T>.
#pragma once

#include <atomic>
#include <mutex>

namespace lantern {

template <class T>
class Singeton {
public:
    static T* Instance() {
        T* p = instance_.load(std::memory_order_acquire);
        if (p == nullptr) {
            std::lock_guard<std::mutex> lock(locker_);
            p = instance_.load(std::memory_order_relaxed);
            if (p == nullptr) {
                p = new T();
                instance_.store(p, std::memory_order_release);
            }
        }
        return p;
    }

protected:
    Singeton() = default;
    ~Singeton() = default;
    Singeton(const Singeton&) = delete;
    Singeton& operator=(const Singeton&) = delete;

private:
    inline static std::mutex locker_;
    inline static std::atomic<T*> instance_{nullptr};
};

}  // namespace lantern
