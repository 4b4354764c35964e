#pragma once
// CUploadReplayMenu (menu 105): sends the replay chosen in the replay list to the video service.
// The player fills in four boxes (account name, password, title, description) with the on-screen
// keyboard, starts the upload, follows its progress and sees its result; back or the result's
// confirm returns to the replay list.

#include "screens/menu/Menu.h"

class CCustomEditBox;

class CUploadReplayMenu : public CMenu {
public:
    enum { STATE_FORM = 0, STATE_RESULT = 2, BOX_COUNT = 4 };

    explicit CUploadReplayMenu(CMenuFactory* factory);
    ~CUploadReplayMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The whole replay record the list has read for uploading; null until one is chosen. Not owned.
    static void SetReplay(const void* record) { s_pReplay = record; }
    static const void* GetReplay() { return s_pReplay; }

    int GetState() const { return m_nState; }
    bool IsStarted() const { return m_bStarted; }
    bool IsUploaded() const { return m_bUploaded; }
    CCustomEditBox* GetBox(int i) const { return i >= 0 && i < BOX_COUNT ? m_pBoxes[i] : nullptr; }

private:
    bool IsUploading() const;
    void DeleteBoxes();
    void ToList();

    int m_nState;
    CCustomEditBox* m_pBoxes[BOX_COUNT];
    // Set by the uploader when the service confirms the upload.
    bool m_bUploaded;
    bool m_bStarted;
    // How far each row's long text has scrolled, in pixels.
    int m_nScroll[BOX_COUNT];

    static const void* s_pReplay;
};
