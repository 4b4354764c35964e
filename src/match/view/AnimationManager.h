#pragma once
// The match renderer: the animation store of the match (actions, key frames, replay ring, nets)
// with the drawing of the scene on top. The application hands one to the AI manager before its
// set-up steps, so the match it runs is drawn; a headless match runs with a plain store.
// AnimationManager.cpp holds the models, the staged loading and the drawing of players, ball,
// shadows, referee and nets; AnimationManagerKits.cpp the kit textures of the 22 players.

#include "match/AnimationStore.h"

#include <cstdint>

class ASprite;
class CGraphics;
class CImage;
class CM3DTexture2;
struct _NewMatchInfo;

class CAnimationManager : public CAnimationStore {
public:
    CAnimationManager();
    ~CAnimationManager() override;

    // ---- kits (AnimationManagerKits.cpp) ----
    // The 22 kit textures: each player's 256 x 256 sheet composed in software from his side's
    // strip (or the keeper kit for the keeper), his skin, hair and boots and his number. The
    // sheet's layout is the player model's: the kit at (0, 0), boots at (180, 0), skin then
    // hair at (180, 49), the number centred at (144, 106) on the back of the shirt.
    static constexpr int kKitSheetSize = 256;
    static constexpr int kKeeperKits = 6;
    static constexpr int kNumberFrames = 26;  // per number colour
    static constexpr int kNumberX = 144;
    static constexpr int kNumberY = 106;

    // The pictures every sheet draws from (owned by whoever loaded them).
    struct KitLayers {
        CImage* skin[3];   // by skin tone: "Texture\Texture_SkinHair1.gtx" to 3
        CImage* hair[4];   // by hair colour: "Texture_SkinHair_0.gtx" to 3, transparent round the hair
        CImage* boots[5];  // by boot style: "Texture\Texture_Shoe1.gtx" to 5
        int skinWidth, skinHeight;  // the size skin and hair are copied in (of the first skin)
        ASprite* numbers;  // "number_10": 26 frames a colour, frame = colour x 26 + squad slot
    };
    // What one player wears of them.
    struct KitWearer {
        int skinTone;    // 0..2; 3 and above draw no skin
        int hairColour;  // 0..3; 4 and above draw no hair
        int hairStyle;   // 2 (a shaven head) draws no hair
        int bootStyle;   // 0..4; another value takes boots 0
        int squadSlot;   // the number worn is frame colour x 26 + this; outside 0..25 none
    };
    // Draws one player's layers over the sheet in order: skin, hair, boots, the kit (strip or
    // keeper kit) and the number. Nothing is cleared: each layer covers the last player's.
    static void ComposeKitSheet(CGraphics& g, const KitLayers& layers, CImage* kit, int numberColour,
                                const KitWearer& wearer);
    // "Texture\Texture_%03d_%c.gtx" of a team's kit number and kit choice (0 kit A, 1 kit B; any
    // other choice, such as the 65535 of an unset one, takes kit A) into name (size bytes,
    // always terminated); 1, or 0 when it does not fit.
    static int MakeStripName(int kitNumber, int kitChoice, char* name, int size);
    // A side's number colour from "PlayerNumber.bin": byte 3 + kit number, its low four bits for
    // kit A, the high four for the other kit (an unknown choice wears kit A); -1 when the table
    // has no byte for the kit number.
    static int NumberColour(const uint8_t* table, int length, int kitNumber, int kitChoice);
    // The keeper kits of both sides: a set-up value of 0..5 stands; any other (65535, unset)
    // is drawn from a generator seeded with the set-up itself, so the same set-up always gives
    // the same kits, avoiding keeper kits whose shirt is close to either side's (0xRRGGBB
    // shirt colours; keeperShirt may be null) and never giving both sides the same one. When a
    // kit was drawn both choices are written back into the set-up, so rebuilds and replays keep
    // them.
    static void ChooseKeeperKits(_NewMatchInfo& setup, const uint32_t outfieldShirt[2], const uint32_t* keeperShirt);

    // (Re)builds the 22 kit textures from the sides' kits, the players' skin, hair and boots and
    // their numbers. 1, or 0 when a kit image is missing or damaged (the file is named in the
    // log; the players are then left without kit textures and the match must not be drawn).
    int BuildKitTextures();
    void BuildPlayerTexture() override { BuildKitTextures(); }
    // The strip texture name of a side ("Texture\Texture_%03d_%c.gtx") into name (size bytes,
    // always terminated); 1, or 0 when it does not fit or there is no such side.
    int GetPlayerStripName(int side, char* name, int size) const;
    // Bound player i's kit texture; null before a build or after a failed one.
    CM3DTexture2* GetKitTexture(int i) const { return i >= 0 && i < kBoundPlayers ? m_pKitTexture[i] : nullptr; }
    void ReleaseKitTextures();

private:
    CM3DTexture2* m_pKitTexture[kBoundPlayers] = {};
};
