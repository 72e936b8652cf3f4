/*
 * Keeps a single eating loop for the whole queue: Add() starts Convert() only when Activate()
 * returns true, and after each ConvertTime wait the loop either eats on or, once Inactivate()
 * returns true, idles and ends.
 */
#include "shop/ConvertPlayer.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

void ConvertPlayer::Add() {
    if (_cntr.Activate()) StartCoroutine(Convert());
}

platform::Co ConvertPlayer::Convert() {
    for (auto& obj : ActiveStartConvertObjList)
        if (obj) obj->SetActive(true);
    if (Anim) Anim->Play("eat");
    for (;;) {
        co_await platform::Wait(ConvertTime);
        if (_cntr.Inactivate()) {
            if (Anim) Anim->Play("idle");
            for (auto& obj : ActiveEndConvertObjList)
                if (obj) obj->SetActive(false);
            co_return;
        }
        if (Anim) Anim->Play("eat");
    }
}
