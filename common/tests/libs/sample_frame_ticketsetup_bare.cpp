// Stand-in for a TicketSetup build without the dialog's entry point.
extern "C" __attribute__((visibility("default"))) int TicketSetupVersion()
{
    return 1;
}
