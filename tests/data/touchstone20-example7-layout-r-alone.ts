! A one-port in the layout of Example 7 of the Touchstone standard,
! Version 2.0 (IBIS Open Forum, 2009), holding the point of Example 1 of
! the Touchstone standard, Rev 1.1 (EIA/IBIS Open Forum), with R alone on
! the option line (50 ohms), no [Network Data] and no [End].
!1-port S-parameter file, single frequency point
[Version] 2.0
# MHz S MA R
[Number of Ports] 1
[Number of Frequencies] 1
!freq magS11 angS11
2.000 0.894 -12.136
