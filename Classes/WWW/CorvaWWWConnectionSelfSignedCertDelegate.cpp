/*
 * Pins the request to whatever public key the settings hold at the moment of the call.
 */
#include "Classes/WWW/CorvaWWWConnectionSelfSignedCertDelegate.h"

#include "Classes/WWW/WWWConnectionSettings.h"

void CorvaWWWConnectionSelfSignedCertDelegate::prepareServerTrust(HttpRequest& request)
{
    request.pinnedPublicKey = GetWWWConnectionSettings().pinnedPublicKey;
}
