#pragma once
// A small host for the online screens' tests: the stack as the real host keeps it (popped
// screens live until the next Update, the new top re-registers and may get SwitchState), without
// fonts, sprites or graphics, so screens run their logic without drawing.
#include "screens/online/VLiveScreen.h"

#include "engine/Touchpad.h"

#include <vector>

namespace gvtest {

class ScreenHostFake : public CVLiveScreenHandler {
public:
    ~ScreenHostFake()
    {
        Flush();
        while (!stack.empty()) {
            delete stack.back();
            stack.pop_back();
        }
    }
    int PushCVLiveState(CVLiveState* s) override
    {
        if (stack.size() >= 19)
            return 0;
        stack.push_back(s);
        return 1;
    }
    int PopCVLiveState(bool switchState) override
    {
        if (stack.empty())
            return 0;
        popped.push_back(stack.back());
        stack.pop_back();
        if (!stack.empty()) {
            stack.back()->CancelRequest();
            stack.back()->RegisterOnlineObject();
            if (switchState)
                stack.back()->SwitchState();
        }
        return 1;
    }
    CVLiveState* GetCurState() override { return stack.empty() ? nullptr : stack.back(); }
    void TerminateGame() override { terminated = true; }
    CVLiveState* GetChatState() override { return nullptr; }
    void QueueDisconnect(CVLiveState*) override { ++disconnects; }
    void QueueInvitation(CVLiveState*, const char*, const char*, const char*) override {}
    void ClearScreen() override {}
    CCVLiveFont* GetFont(int) override { return nullptr; }
    CGraphics* GetGraphics() override { return nullptr; }
    ASprite* GetASprite(int) override { return nullptr; }
    void DrawButton(_TouchRect) override {}
    void DrawImage(CImage*, int, int, int) override {}

    // What the real host does at the start of its update: popped screens go.
    void Flush()
    {
        for (CVLiveState* s : popped)
            delete s;
        popped.clear();
    }
    template <class T>
    T* Top() const
    {
        return stack.empty() ? nullptr : dynamic_cast<T*>(stack.back());
    }

    std::vector<CVLiveState*> stack;
    std::vector<CVLiveState*> popped;
    bool terminated = false;
    int disconnects = 0;
};

} // namespace gvtest
