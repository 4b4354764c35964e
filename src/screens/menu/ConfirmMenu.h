#pragma once
// CConfirmMenu (menu 107): the one yes/no question of the game. The screen that opens it sets the
// factory mode, or is itself the previous screen; on entry the confirm screen derives from these
// the kind of question (0..14), which fixes the title, the message, the two labels, the layout and
// what each answer does: leave a match, a career, a competition or the online service, end a
// first-match tutorial, delete or rate a saved replay, save a competition (then say it is saved);
// or tell, on the title, of a damaged file the start kept aside. Touch variants: 0 the
// answers in the command bar's places, 1 a dialog, 2 a notice with one button.

#include "screens/menu/Menu.h"

#include <string>

class CTournament;

class CConfirmMenu : public CMenu {
public:
    // No rule applied: the question's answers only lead back where it came from.
    static constexpr int kKindNone = -1;
    static constexpr int kKinds = 18;
    // The notice of a damaged file the start kept aside and replaced.
    static constexpr int kKindFileSetAside = 15;
    // The notices after a save: it is on disk, or it could not be written.
    static constexpr int kKindSaved = 16;
    static constexpr int kKindNotSaved = 17;
    enum { VARIANT_FULL = 0, VARIANT_DIALOG = 1, VARIANT_NOTICE = 2 };

    explicit CConfirmMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool IsAreaFocusable(int area) const override;

    int GetKind() const { return m_nKind; }
    // The text id of the question or notice shown.
    int GetMessageText() const;
    // The message as shown, with a set-aside notice's copy named.
    std::string GetMessage() const;
    bool IsDialogLayout() const { return m_bDialog; }
    bool IsLoggingOut() const { return m_bLoggingOut; }
    // The kind a previous screen and a factory mode give; kKindNone when no rule applies.
    static int KindFor(int previous, int mode);

private:
    void LeaveMatch();
    void RequestMenuState();
    // The logout is over (or given up): the service goes, the multiplayer page comes.
    void LeaveOnlineService();
    void TellSetAsideNotice();
    // Saves the competition or career and says how it went; OK returns to `hub`.
    void SaveAndTell(CTournament* tournament, int hub);

    bool m_bDialog = false;
    int m_nKind;
    bool m_bLoggingOut = false;
    // Where a question no rule explains goes back to.
    int m_nReturnId;
};
