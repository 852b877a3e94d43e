<?xml version="1.0" encoding="UTF-8"?>
<!-- The detail panel of a wanted advert: its phones and what is wanted. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/*">
    <adapters>
      <adapter control="cbPhones" id="0">
        <item id="0" caption="{phones}"/>
      </adapter>
      <adapter control="mmComment">
        <xsl:attribute name="text">
          <xsl:value-of select="wish"/>
          <xsl:if test="string(cm_fmt)">. <xsl:value-of select="cm_fmt"/></xsl:if>
        </xsl:attribute>
      </adapter>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
