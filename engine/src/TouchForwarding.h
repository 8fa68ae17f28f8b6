// How menus and widgets take touches: one swallowing one-by-one listener bound to the node at
// scene-graph priority, each phase handed to the node's own onTouchBegan / onTouchMoved /
// onTouchEnded / onTouchCancelled. Owners befriend this struct, since their handlers are not
// public.
#pragma once

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace eng {

struct TouchForwarding {
    template <class Owner>
    static RefPtr<EventListenerTouchOneByOne> listen(Owner* owner) {
        RefPtr<EventListenerTouchOneByOne> listener(EventListenerTouchOneByOne::create());
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [owner](Touch* t, Event* e) { return owner->onTouchBegan(t, e); };
        listener->onTouchMoved = [owner](Touch* t, Event* e) { owner->onTouchMoved(t, e); };
        listener->onTouchEnded = [owner](Touch* t, Event* e) { owner->onTouchEnded(t, e); };
        listener->onTouchCancelled = [owner](Touch* t, Event* e) { owner->onTouchCancelled(t, e); };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener.get(), owner);
        return listener;
    }
};

}  // namespace eng
