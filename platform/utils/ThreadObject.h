#pragma once
// The calling thread's own object of a type, made on first use and destroyed with the thread's other
// thread-locals, which tells whether it is still there.
//
// Code may run on a thread after its thread-locals were destroyed, or while they are: the destructor of a host's
// thread-local, an exit hook, a static destructor at process exit (the main thread's thread-locals go first).
// A plain `static thread_local` object is then used after its destructor ran. get() answers null once the
// object is gone, and the caller takes a way that keeps nothing per thread. The state is plain data, readable
// for as long as the thread runs.
//
// `Tag` tells apart holders of one type; each pair has its own state.

namespace utils {

template <class T, class Tag = T>
class CThreadObject {
public:
    // The thread's object, or null when it has been destroyed.
    static T* get()
    {
        if (t_eState == GONE) {
            return nullptr;
        }
        static thread_local CThreadObject holder;
        return &holder.m_object;
    }

    CThreadObject(const CThreadObject&) = delete;
    CThreadObject& operator=(const CThreadObject&) = delete;

private:
    enum EState : unsigned char { UNBORN, ALIVE, GONE };

    CThreadObject() { t_eState = ALIVE; }
    ~CThreadObject() { t_eState = GONE; }

    T m_object;
    // Initial-exec: read straight from the thread pointer.
    __attribute__((tls_model("initial-exec"))) static inline thread_local EState t_eState = UNBORN;
};

}  // namespace utils
