#pragma once
// The atlases the game screen loads once and every room, close-up and lock draws from.

enum class SharedAtlas {
    Common,  // atlasSprite0: room names and shared pictures
    Room1,   // atlasSprite1
    Room2,   // atlasSprite2
    Room3,   // atlasSprite3
    Room4,   // atlasSprite4
    Icon,    // iconAtlasSprite: items
};

// The resource path of the atlas: "Images/Room_Texture1" for SharedAtlas::Room1.
const char* SharedAtlasPath(SharedAtlas atlas);
