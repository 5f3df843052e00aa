/*
 * Ties a handler to at most one looper through fLooper, which BLooper sets and clears; the
 * destructor signs off there, so the looper keeps no pointer to a dead handler.
 */
#include "platform/app/BHandler.h"

#include "platform/app/BLooper.h"

BHandler::BHandler(const char* name) : fName(name != nullptr ? name : "") {}

BHandler::~BHandler()
{
    if (fLooper != nullptr && fLooper != this)
        fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage*) {}

void BHandler::SetName(const char* name) { fName = name != nullptr ? name : ""; }

bool BHandler::LockLooper()
{
    BLooper* looper = fLooper;
    return looper != nullptr && looper->Lock();
}

void BHandler::UnlockLooper()
{
    if (fLooper != nullptr)
        fLooper->Unlock();
}
