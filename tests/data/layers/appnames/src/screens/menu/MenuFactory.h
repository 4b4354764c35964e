/*
 * Defines an empty CMenuFactory, the class that app/App.h merely forward-declares.
 */
#pragma once
class CMenuFactory {
};
